# Shared by the packaging checks: a scratch folder, failures, the file list
# and a start of the installed programs.

set -euo pipefail
export LC_ALL=C.UTF-8

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-packaging.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Whatever the tools leave in the temporary folder (lintian does) goes with the scratch folder.
export TMPDIR=$scratch/tmp
mkdir "$TMPDIR"
failures=0

fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs a command; its output is shown only when it fails.
quietly()
{
    local output
    if ! output=$("$@" 2>&1); then
        fail "$* failed:"$'\n'"$output"
    fi
}

finish()
{
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# The files below ROOT (relative, sorted) against installed-files.
check_file_list()
{
    local root=$1 what=$2
    local actual
    actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    if [[ $actual != "$(cat "$here/installed-files")" ]]; then
        fail "$what: the files differ from installed-files:"$'\n'"$(diff <(echo "$actual") "$here/installed-files")"
    fi
}

# The installed programs answer --version, and quorvex starts offscreen with a
# file, shows its main window and ends by itself (the preloaded library closes
# the window as soon as it is shown). Everything it writes stays in the scratch folder.
check_programs_run()
{
    local root=$1 version=$2 preload=$3
    local out
    out=$("$root/usr/bin/quorvex-cli" --version) || fail "quorvex-cli --version failed"
    [[ $out == "quorvex-cli $version" ]] || fail "quorvex-cli --version printed '$out'"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quorvex" --version) || fail "quorvex --version failed"
    [[ $out == "quorvex $version" ]] || fail "quorvex --version printed '$out'"

    # The parts the program loads on first use load with the system's libraries
    # and offer their functions.
    local part symbol
    for part in audio:quorvexCreateTonePart network:quorvexHttpGet midi:quorvexCreateMidiSystem; do
        symbol=${part#*:} part=$root/usr/lib/quorvex/libquorvex-${part%%:*}.so
        python3 -c 'import ctypes, sys; getattr(ctypes.CDLL(sys.argv[1]), sys.argv[2])' "$part" "$symbol" 2>/dev/null \
            || fail "$part does not load or lacks $symbol"
    done

    local home=$scratch/home
    mkdir -p "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    : > "$scratch/empty.pcg"
    if ! out=$(HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime \
               QT_QPA_PLATFORM=offscreen LD_PRELOAD=$preload "$root/usr/bin/quorvex" "$scratch/empty.pcg" 2>&1); then
        fail "quorvex did not start and end cleanly:"$'\n'"$out"
    fi
    [[ $out == *"shown: Quorvex - empty.pcg"* ]] || fail "quorvex showed no main window with the file:"$'\n'"$out"
    grep -qF "File1=$scratch/empty.pcg" "$home/config/Halverd Inc./Quorvex.conf" 2>/dev/null \
        || fail "quorvex did not write its profile at the end"
}
