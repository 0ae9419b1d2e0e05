/* Preloaded into either engine by run-scene: the software GL driver presents through
   XPutImage or XShmPutImage, so the first of those calls into a viewable window is the
   first presented frame.
   Writes CLOCK_MONOTONIC nanoseconds to $BENCH_FIRST_FRAME once. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int g_done;

static int IgnoreError(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

/* Only a frame put into a window on screen counts (not one of a hidden window). */
static void Mark(Display* d, Drawable w)
{
    if (g_done)
        return;
    /* The drawable may be a pixmap: its error is ignored. */
    XSync(d, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreError);
    XWindowAttributes attributes;
    Status got = XGetWindowAttributes(d, w, &attributes);
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!got || attributes.map_state != IsViewable)
        return;
    g_done = 1;
    const char* path = getenv("BENCH_FIRST_FRAME");
    if (!path)
        return;
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    FILE* f = fopen(path, "w");
    if (f) {
        fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        fclose(f);
    }
}

int XPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
              unsigned int ht)
{
    static int (*next)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    if (!next)
        next = dlsym(RTLD_NEXT, "XPutImage");
    int r = next(d, w, gc, i, sx, sy, dx, dy, wd, ht);
    Mark(d, w);
    return r;
}

Bool XShmPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
                  unsigned int ht, Bool e)
{
    static Bool (*next)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
    if (!next)
        next = dlsym(RTLD_NEXT, "XShmPutImage");
    Bool r = next(d, w, gc, i, sx, sy, dx, dy, wd, ht, e);
    Mark(d, w);
    return r;
}
