#!/usr/bin/env bash
# The manual page, the bash completion and the guide's options table know every
# option that tarnik-cli --help lists, and the completion loads in bash and offers the
# commands.
#   usage: check_docs.sh TARNIK_CLI MAN_PAGE COMPLETION GUIDE
set -euo pipefail
cli=$1 man=$2 completion=$3 guide=$4
options=$("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "--help lists no options"; exit 1; }
status=0
for option in $options; do
    # roff writes each "-" of an option as "\-".
    grep -qF -- "${option//-/\\-}" "$man" || { echo "the manual page lacks $option"; status=1; }
    grep -qF -- "$option" "$completion" || { echo "the completion lacks $option"; status=1; }
    grep -qF -- "\`$option" "$guide" || { echo "the guide's options table lacks $option"; status=1; }
done
offered=$(bash -c 'source "$1"; complete -p tarnik-cli >/dev/null && COMP_WORDS=(tarnik-cli ""); COMP_CWORD=1; _tarnik_cli; echo "${COMPREPLY[*]}"' _ "$completion")
[ "$offered" = "millis time scan" ] || { echo "the completion offers \"$offered\" for the command"; status=1; }
offered=$(bash -c 'source "$1"; COMP_WORDS=(tarnik-cli time --unit ""); COMP_CWORD=3; _tarnik_cli; echo "${COMPREPLY[*]}"' _ "$completion")
expected=$("$cli" --help | sed -n 's/^  --unit U *计数的单位：\(.*\)；auto.*/\1/p' | sed 's/（默认）//; s/、/ /g')
[ "${offered%% filetime*}" = "$expected" ] || { echo "the completion offers \"$offered\" for --unit, --help \"$expected\""; status=1; }
[[ $offered == *" oadate auto" ]] || { echo "the completion offers no clocks for --unit: \"$offered\""; status=1; }
offered=$(bash -c 'source "$1"; COMP_WORDS=(tarnik-cli millis --as ""); COMP_CWORD=3; _tarnik_cli; echo "${COMPREPLY[*]}"' _ "$completion")
[[ $offered == "uuidv7 ulid objectid"*" oadate" ]] || { echo "the completion offers \"$offered\" for --as"; status=1; }
offered=$(cd "$(dirname "$completion")" && bash -c 'source "$1"; COMP_WORDS=(tarnik-cli time -f "$2"); COMP_CWORD=3; _tarnik_cli; echo "${COMPREPLY[*]}"' _ "$completion" "$(basename "$completion")")
[ "$offered" = "$(basename "$completion")" ] || { echo "the completion offers \"$offered\" for --file's file"; status=1; }
[ $status -eq 0 ] && echo "$(echo $options | wc -w) options, all in the manual page, the completion and the guide"
exit $status
