// The SDL host: window, audio and keys.
