# bash completion for mudatron-cli: its pages, their units and its options.
# The converter pages' units are read from the program's own help, so they follow its version.

_mudatron_cli_units() {
    # The field names of page $1 in `mudatron-cli --help`: the first word of each line indented
    # by four blanks under the line "  $1 (…)".
    "$1" --help 2>/dev/null | awk -v page="$2" '
        /^  [^ ]/ { inside = ($1 == page) ; next }
        inside && /^    [^ ]/ { print $1 }'
}

_mudatron_cli() {
    local cur prev words cword
    if declare -F _init_completion >/dev/null 2>&1; then
        _init_completion || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD-1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    local pages="temperatura presion caudal velocidad peso peseta escala termopares rtd lazo verificacion"
    local common="--formato --help --version"

    case $prev in
        -f|--formato) COMPREPLY=($(compgen -W "texto tsv json csv" -- "$cur")); return ;;
        --tipo)
            local i page=""
            for ((i = 1; i < cword; i++)); do
                case ${words[i]} in -*) ;; *) page=${words[i]}; break ;; esac
            done
            if [[ $page == rtd || $page == termorresistencias ]]; then
                COMPREPLY=($(compgen -W "Pt100 Pt500 Pt1000" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "B E J K N R S T" -- "$cur"))
            fi
            return ;;
        --transferencia) COMPREPLY=($(compgen -W "lineal raiz" -- "$cur")); return ;;
        --union-fria|--rango|--alimentacion|--tension-minima|--entrada|--salida|--tolerancia|\
        --puntos|--encontrado|--dejado|--tag|--patron|--tecnico|--fecha|--senal|--unidades|--tabla)
            return ;;
    esac

    # The words so far that are not options nor options' values.
    local i plain=() takes="-f --formato --tipo --union-fria --rango --transferencia --alimentacion --tension-minima --entrada --salida --tolerancia --puntos --encontrado --dejado --tag --patron --tecnico --fecha --senal --unidades --tabla"
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --*=*) ;;
            -*) [[ " $takes " == *" ${words[i]} "* ]] && ((i++)) ;;
            *) plain+=("${words[i]}") ;;
        esac
    done
    local page=${plain[0]-}

    if [[ $cur == -* ]]; then
        local options=$common
        case $page in
            termopares) options+=" --tipo --union-fria" ;;
            rtd|termorresistencias) options+=" --tipo" ;;
            lazo) options+=" --rango --transferencia --alimentacion --tension-minima" ;;
            verificacion) options+=" --entrada --salida --transferencia --tolerancia --puntos --encontrado --dejado --tag --patron --tecnico --fecha" ;;
            escala) options+=" --senal --unidades --tabla" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    case ${#plain[@]} in
        0) COMPREPLY=($(compgen -W "$pages" -- "$cur")) ;;
        2)
            local units
            case $page in
                termopares) units="ºC ºF mV C F mV_B mV_E mV_J mV_K mV_N mV_R mV_S mV_T" ;;
                rtd|termorresistencias) units="ºC ºF C F ohm Pt100 Pt500 Pt1000" ;;
                lazo) units="mA % caudal valor" ;;
                escala|verificacion) units="" ;;
                *) units=$(_mudatron_cli_units "${words[0]}" "$page") ;;
            esac
            COMPREPLY=($(compgen -W "$units" -- "$cur")) ;;
    esac
}

complete -F _mudatron_cli mudatron-cli
