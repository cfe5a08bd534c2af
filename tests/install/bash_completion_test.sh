# The installed bash completion offers git-msg's options, both one- and
# two-dash forms, until the point where git-msg stops reading options: on its
# own in a bare bash, and loaded on demand by bash-completion for `git-msg`
# and, through git's own completion, for `git msg`.
source "$(dirname "$0")/lib.sh"

completion="$STAGE/usr/share/bash-completion/completions/git-msg"
all=$( (usage_options; echo h; echo help) | sed 's/^/-/; p; s/^/-/' | LC_ALL=C sort)

# complete_plain WORD... : the candidates for the last word, one a line,
# sorted, from the script sourced into a bash without bash-completion. The
# words are COMP_WORDS as bash splits them, so -amend=false is -amend = false.
complete_plain() {
  bash --norc --noprofile -c '
    source "$1" || exit 1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _git_msg_command
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sed '/^$/d' | LC_ALL=C sort
}

expect_eq "git-msg ''" "$(complete_plain git-msg '')" "$all"
expect_eq "git-msg -" "$(complete_plain git-msg -)" "$all"
expect_eq "git-msg -a" "$(complete_plain git-msg -a)" $'-amend\n-author'
expect_eq "git-msg --a" "$(complete_plain git-msg --a)" $'--amend\n--author'
expect_eq "git-msg -amend -S" "$(complete_plain git-msg -amend -S)" "-S"
expect_eq "git-msg --S=true --h" "$(complete_plain git-msg --S = true --h)" $'--h\n--help\n--hook'
expect_eq "git-msg -ho" "$(complete_plain git-msg -ho)" "-hook"
expect_eq "git-msg -amend=false -" "$(complete_plain git-msg -amend = false -)" "$all"
# A value is the user's to type; nothing is offered after "=".
expect_eq "git-msg -amend=" "$(complete_plain git-msg -amend =)" ""
expect_eq "git-msg -amend=f" "$(complete_plain git-msg -amend = f)" ""
# Where git-msg stops reading options, nothing more is offered.
expect_eq "git-msg -- -" "$(complete_plain git-msg -- -)" ""
expect_eq "git-msg - -" "$(complete_plain git-msg - -)" ""
expect_eq "git-msg '' -" "$(complete_plain git-msg '' -)" ""
expect_eq "git-msg false -" "$(complete_plain git-msg -amend false -)" ""

# complete_loaded LINE WORD... : as complete_plain, in a bash where
# bash-completion finds the installed file through XDG_DATA_DIRS, as it does
# for /usr/local/share and /usr/share, and loads it when first needed. LINE
# is the command line as typed.
complete_loaded() {
  local line=$1
  shift
  (cd "$scratch" && XDG_DATA_DIRS="$STAGE/usr/share:/usr/share" bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion || exit 1
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _completion_loader "$1"
    registered=$(complete -p "$1") || exit 1
    function=${registered##* -F }
    "${function%% *}" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$line" "$@") | sed '/^$/d' | LC_ALL=C sort
}

expect_eq "loaded: git-msg -au" "$(complete_loaded 'git-msg -au' git-msg -au)" "-author"
expect_eq "loaded: git msg -hoo" "$(complete_loaded 'git msg -hoo' git msg -hoo)" "-hook "
expect_eq "loaded: git-msg foo -" "$(complete_loaded 'git-msg foo -' git-msg foo -)" ""
# git's completion appends the space itself.
expect_eq "loaded: git msg -" "$(complete_loaded 'git msg -' git msg -)" "$(sed 's/$/ /' <<<"$all")"
expect_eq "loaded: git msg --a" "$(complete_loaded 'git msg --a' git msg --a)" $'--amend \n--author '
expect_eq "loaded: git -C . msg -amend=false -S" \
  "$(complete_loaded 'git -C . msg -amend=false -S' git -C . msg -amend = false -S)" "-S "
expect_eq "loaded: git msg x -" "$(complete_loaded 'git msg x -' git msg x -)" ""

finish
