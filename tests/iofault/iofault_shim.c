/* Preloaded into a test process (LD_PRELOAD), it makes writes or syncs of
 * chosen files fail, as a failing or full disk would. It does nothing until
 * the test arms it through quenmark_iofault_arm() (found with dlsym):
 *   op      "write" (write, pwrite, pwrite64) or "sync" (fsync, fdatasync)
 *   suffix  the end of the file's path, e.g. "-wal" or ".qdb"
 *   nth     the first matching call that fails (1 = the next one); every
 *           later matching call fails too, until quenmark_iofault_disarm()
 *   err     the errno given (EIO, ENOSPC, ...)
 * quenmark_iofault_attempts() counts the matching calls since arming.
 * A program started by a test is armed from its environment instead:
 * QUENMARK_IOFAULT="op:suffix:nth:errno", e.g. "write:-wal:1:28" (ENOSPC).
 * Or, to fail only from a moment the test chooses: QUENMARK_IOFAULT_WHEN_EXISTS names a flag
 * file; while it exists, writes of files ending in QUENMARK_IOFAULT_SUFFIX
 * (default "-wal") fail with QUENMARK_IOFAULT_ERRNO (default ENOSPC). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int armed;
static int failWrites;
static char pathSuffix[256];
static long firstFailing;
static long attempts;
static int failErrno = EIO;
static char flagPath[4096];
static char flagSuffix[256] = "-wal";
static int flagErrno = ENOSPC;

__attribute__((constructor)) static void readEnvironment(void)
{
    const char *flag = getenv("QUENMARK_IOFAULT_WHEN_EXISTS");
    const char *suffix = getenv("QUENMARK_IOFAULT_SUFFIX");
    const char *err = getenv("QUENMARK_IOFAULT_ERRNO");
    if (!flag || !*flag)
        return;
    snprintf(flagPath, sizeof flagPath, "%s", flag);
    if (suffix && *suffix)
        snprintf(flagSuffix, sizeof flagSuffix, "%s", suffix);
    if (err && *err)
        flagErrno = atoi(err);
}

/* Whether the path of fd ends in suffix. */
static int pathEndsWith(int fd, const char *suffix)
{
    char link[64];
    char path[4096];
    ssize_t n;
    size_t slen = strlen(suffix);
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    return (size_t)n >= slen && strcmp(path + n - slen, suffix) == 0;
}

int quenmark_iofault_arm(const char *op, const char *suffix, long nth, int err)
{
    failWrites = strcmp(op, "write") == 0;
    snprintf(pathSuffix, sizeof pathSuffix, "%s", suffix);
    firstFailing = nth < 1 ? 1 : nth;
    failErrno = err;
    attempts = 0;
    armed = 1;
    return 0;
}

void quenmark_iofault_disarm(void)
{
    armed = 0;
}

long quenmark_iofault_attempts(void)
{
    return attempts;
}

__attribute__((constructor)) static void armFromEnvironment(void)
{
    const char *spec = getenv("QUENMARK_IOFAULT");
    char op[16];
    char suffix[256];
    long nth = 1;
    int err = EIO;
    if (!spec || sscanf(spec, "%15[^:]:%255[^:]:%ld:%d", op, suffix, &nth, &err) != 4)
        return;
    quenmark_iofault_arm(op, suffix, nth, err);
}

/* Whether this call on fd fails; errno is set when it does. */
static int shouldFail(int fd, int isWrite)
{
    if (!armed && flagPath[0] && isWrite) {
        if (access(flagPath, F_OK) != 0 || !pathEndsWith(fd, flagSuffix))
            return 0;
        errno = flagErrno;
        return 1;
    }
    if (!armed || isWrite != failWrites || !pathEndsWith(fd, pathSuffix))
        return 0;
    ++attempts;
    if (attempts < firstFailing)
        return 0;
    errno = failErrno;
    return 1;
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void *buf, size_t count)
{
    if (shouldFail(fd, 1))
        return -1;
    return REAL(write)(fd, buf, count);
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    if (shouldFail(fd, 1))
        return -1;
    return REAL(pwrite)(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off64_t offset)
{
    if (shouldFail(fd, 1))
        return -1;
    return REAL(pwrite64)(fd, buf, count, offset);
}

int fsync(int fd)
{
    if (shouldFail(fd, 0))
        return -1;
    return REAL(fsync)(fd);
}

int fdatasync(int fd)
{
    if (shouldFail(fd, 0))
        return -1;
    return REAL(fdatasync)(fd);
}
