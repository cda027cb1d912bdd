#!/bin/sh
# Runs a command with a small tmpfs of its own, mounted in a private mount namespace so that
# nothing outside sees it; TMPFS_DIR names its folder. Where mounting is impossible (not root,
# no unshare, mounting refused) it exits 77, which CTest reports as skipped.
# Usage: in_tmpfs.sh SIZE COMMAND [ARGS...]    (SIZE as mount takes it, e.g. 256k)
set -u
skipped=77
[ $# -ge 2 ] || { echo "usage: $0 SIZE COMMAND [ARGS...]" >&2; exit 2; }

if [ "${KURVOLANT_IN_TMPFS_NS:-}" != 1 ]; then
    [ "$(id -u)" = 0 ] || { echo "SKIPPED: mounting a tmpfs needs root"; exit $skipped; }
    command -v unshare >/dev/null 2>&1 || { echo "SKIPPED: no unshare"; exit $skipped; }
    unshare --mount --propagation private true 2>/dev/null ||
        { echo "SKIPPED: no private mount namespace here"; exit $skipped; }
    KURVOLANT_IN_TMPFS_NS=1 exec unshare --mount --propagation private sh "$0" "$@"
fi

size=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvolant-tmpfs.XXXXXX") || exit 1
if ! mount -t tmpfs -o "size=$size,mode=0755" kurvolant-test "$dir" 2>/dev/null; then
    rmdir "$dir"
    echo "SKIPPED: mounting a tmpfs was refused"
    exit $skipped
fi
rc=0
TMPFS_DIR=$dir "$@" || rc=$?
umount "$dir" && rmdir "$dir"
exit $rc
