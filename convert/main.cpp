// qv2tun entry point.
int main() { return 0; }
