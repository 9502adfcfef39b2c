#!/bin/sh
# The documents name the code where it is: every path of the repository quoted in a Markdown file
# (`core/loop/FormLoop.h`, `tests/controls/`) must exist. Paths with a placeholder (<name>, *) and
# paths of a build folder are not checked.
# Prints FILE: missing PATH for each one that is not there and fails when there is one.
# Usage: check_doc_paths.sh [source root]
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
missing=0
for document in $(find . -name '*.md' -not -path './build*' -not -path './node_modules/*' \
    -not -path './.git/*' | sort); do
    for path in $(grep -o '`[^` ]*`' "$document" | tr -d '`' |
        grep -E '^(core|levels|game|editor|app|backends|tests|tools|docs|scripts|packaging|cmake|bench|data)/' |
        grep -v '[<>*]' | sed -e 's/[:,.;)]*$//' -e 's/:[0-9]*$//' | sort -u); do
        # A file's stem stands for its header and its source (`app/CommandLine`).
        if [ ! -e "$path" ] && [ ! -e "$path.h" ] && [ ! -e "$path.cpp" ]; then
            echo "${document#./}: missing $path"
            missing=$((missing + 1))
        fi
    done
done
if [ "$missing" -ne 0 ]; then
    echo "$missing path(s) the documents name are not in the tree"
    exit 1
fi
echo "every path the documents name is there"
