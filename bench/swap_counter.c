// Preloaded into the real game by bench_game_race: counts the frames the
// game shows and says, every 50 frames on standard error, when and at what
// processor time (all threads) the count was reached.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double seconds(clockid_t clock) {
  struct timespec now;
  clock_gettime(clock, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

void glutSwapBuffers(void) {
  static void (*swap)(void);
  static unsigned long frames;
  if (!swap) swap = (void (*)(void))dlsym(RTLD_NEXT, "glutSwapBuffers");
  swap();
  if (++frames % 50 == 0)
    fprintf(stderr, "swap-counter: %lu frames at %.4f s, processor %.4f s\n", frames, seconds(CLOCK_MONOTONIC),
            seconds(CLOCK_PROCESS_CPUTIME_ID));
}
