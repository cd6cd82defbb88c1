// Preloaded into the game where no private mount namespace may be made: every font file and
// fontconfig file the program tries to open is not there, as if the folder were hidden.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>

// Stands in front of the C library's functions for opening files. A path that Hidden picks out
// fails with ENOENT, as a missing file would; others go on to the real function, which NEXT looks
// up.
static int Hidden(const char* path) {
    if (!path) return 0;
    const size_t n = strlen(path);
    // The first test compares the 16 characters of the folder's name. The length test keeps path +
    // n - 4 inside the text.
    return strncmp(path, "/usr/share/fonts", 16) == 0 || strstr(path, "fontconfig") != NULL ||
           (n > 4 && (strcmp(path + n - 4, ".ttf") == 0 || strcmp(path + n - 4, ".otf") == 0));
}

// RTLD_NEXT finds the next definition after this library; calling the function by its plain name
// would come back here without end.
#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static mode_t ModeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    // The comma sets errno first and then gives -1 as the value returned.
    if (Hidden(path)) return errno = ENOENT, -1;
    return NEXT(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (Hidden(path)) return errno = ENOENT, -1;
    return NEXT(open64)(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    // The path is judged as written, without adding dir's folder, so a relative font name is
    // caught by its ending.
    if (Hidden(path)) return errno = ENOENT, -1;
    return NEXT(openat)(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (Hidden(path)) return errno = ENOENT, -1;
    return NEXT(openat64)(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
    if (Hidden(path)) return errno = ENOENT, (FILE*)NULL;
    return NEXT(fopen)(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (Hidden(path)) return errno = ENOENT, (FILE*)NULL;
    return NEXT(fopen64)(path, mode);
}
