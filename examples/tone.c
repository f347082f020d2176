/* tone.c for Linux: the tone(frequency, milliseconds) routine that the "C" output form
   includes ("#include \"tone.c\"") and calls once per note; a frequency of 0 is a rest.
   It sounds through the dos.h beside it (see there for where the tone goes, and for
   QV_SPEAKER_LOG). Build with the folder of these files on the include path:
       gcc -I examples TUNE.c examples/play.c -o tune */
#include "dos.h"

void tone(int freq, int ms) {
  if (freq > 0)
    sound((unsigned)freq);
  else
    nosound();
  delay(ms > 0 ? (unsigned)ms : 0U);
  nosound();
}
