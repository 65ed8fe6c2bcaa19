# bash completion for tarnik-cli: commands, options and their values.
_tarnik_cli()
{
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
    --unit)
        COMPREPLY=($(compgen -W 's ms us ns auto' -- "$cur"))
        return ;;
    --zone)
        local dir=${TZDIR:-/usr/share/zoneinfo}
        COMPREPLY=($(compgen -W "UTC +08:00 $(cd "$dir" 2>/dev/null && find . -type f -name '[A-Z]*' | sed 's|^\./||' | grep -v '^posix/\|^right/')" -- "$cur"))
        return ;;
    --format)
        return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--unit --zone --format --iso --day-first --month-first --replace --help --version' -- "$cur"))
        return
    fi
    local word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in millis|time|scan) return ;; esac
    done
    COMPREPLY=($(compgen -W 'millis time scan' -- "$cur"))
}
complete -F _tarnik_cli tarnik-cli
