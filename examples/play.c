/* Plays a tune written by the "C" or the "Turbo C" output form, whose melody() holds the
   whole tune:
       gcc -I examples TUNE.c examples/play.c -o tune && ./tune */
int melody();

int main(void) {
  melody();
  return 0;
}
