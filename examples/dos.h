/* dos.h for Linux: the three speaker routines the "C array" and "Turbo C" output forms
   call, sound(hz), nosound() and delay(ms), so that their files build with gcc.

   The tone goes to the first of these that works:
     - the Linux console's tone (KIOCSOUND), on a text console the program may beep on;
     - the PC speaker's input device (/dev/input/by-path/platform-pcspkr-event-spkr);
     - nothing: the tune keeps its timing in silence.
   With QV_SPEAKER_LOG set, nothing sounds and nothing waits: each delay(ms) writes a line
   "FREQUENCY MS" (0 for silence) to that file, or to standard output for "-".

   Header only: include it in the one file that calls the routines. */
#ifndef QV_DOS_H
#define QV_DOS_H

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#ifdef __linux__
#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

enum { QV_UNCHOSEN, QV_CONSOLE, QV_INPUT_DEVICE, QV_SILENT, QV_LOG };

static int qv_speaker = QV_UNCHOSEN;
static int qv_speaker_fd = -1;
static FILE *qv_speaker_log;
static unsigned qv_speaker_hz; /* what sounds now; 0 for silence */

/* The PC's timer clock: a tone of hz is this count divided by hz. */
#define QV_TIMER_HZ 1193180UL

static void qv_speaker_set(unsigned hz) {
#ifdef __linux__
  if (qv_speaker == QV_CONSOLE) {
    ioctl(qv_speaker_fd, KIOCSOUND, hz ? (unsigned long)(QV_TIMER_HZ / hz) : 0UL);
  } else if (qv_speaker == QV_INPUT_DEVICE) {
    struct input_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = EV_SND;
    ev.code = SND_TONE;
    ev.value = (int)hz;
    if (write(qv_speaker_fd, &ev, sizeof ev) != (ssize_t)sizeof ev) qv_speaker = QV_SILENT;
  }
#else
  (void)hz;
#endif
}

/* A tone left on when the program ends would go on sounding. */
static void qv_speaker_quiet(void) {
  qv_speaker_set(0);
}

static void qv_speaker_choose(void) {
  const char *log = getenv("QV_SPEAKER_LOG");
  if (qv_speaker != QV_UNCHOSEN) return;
  qv_speaker = QV_SILENT;
  if (log != NULL && *log != '\0') {
    qv_speaker_log = strcmp(log, "-") == 0 ? stdout : fopen(log, "a");
    if (qv_speaker_log != NULL) qv_speaker = QV_LOG;
    return;
  }
#ifdef __linux__
  {
    static const char *const consoles[] = {"/dev/tty", "/dev/tty0", "/dev/console"};
    size_t k;
    for (k = 0; k < sizeof consoles / sizeof consoles[0]; k++) {
      int fd = open(consoles[k], O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) continue;
      if (ioctl(fd, KIOCSOUND, 0UL) == 0) {
        qv_speaker_fd = fd;
        qv_speaker = QV_CONSOLE;
        break;
      }
      close(fd);
    }
    if (qv_speaker == QV_SILENT) {
      int fd = open("/dev/input/by-path/platform-pcspkr-event-spkr", O_WRONLY | O_CLOEXEC);
      if (fd >= 0) {
        qv_speaker_fd = fd;
        qv_speaker = QV_INPUT_DEVICE;
      }
    }
    if (qv_speaker != QV_SILENT) atexit(qv_speaker_quiet);
  }
#endif
}

/* A tone of hz from now on; below 19 Hz, which the PC's timer cannot make, silence. */
static void sound(unsigned hz) {
  qv_speaker_choose();
  qv_speaker_hz = hz >= 19 ? hz : 0;
  qv_speaker_set(qv_speaker_hz);
}

static void nosound(void) {
  qv_speaker_choose();
  qv_speaker_hz = 0;
  qv_speaker_set(0);
}

static void delay(unsigned ms) {
  struct timespec wait;
  qv_speaker_choose();
  if (qv_speaker == QV_LOG) {
    fprintf(qv_speaker_log, "%u %u\n", qv_speaker_hz, ms);
    fflush(qv_speaker_log);
    return;
  }
  wait.tv_sec = ms / 1000;
  wait.tv_nsec = (long)(ms % 1000) * 1000000L;
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

#endif
