/* Plays a tune written by the "C array" output form, copied or renamed to tune.c: the
   table melody[1..MAX] of {frequency, milliseconds} pairs (entry 0 is {0, 0}).
       gcc -I examples -I . examples/play_table.c -o tune && ./tune */
#include "tune.c"

/* The build stops here when MAX does not count the table (after a hand edit). */
typedef char MaxCountsTheTable[sizeof melody / sizeof melody[0] == MAX + 1 ? 1 : -1];

int main(void) {
  int i;
  for (i = 1; i <= MAX; i++) {
    sound(melody[i][0]);
    delay(melody[i][1]);
    nosound();
  }
  return 0;
}
