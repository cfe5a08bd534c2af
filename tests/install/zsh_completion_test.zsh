# The installed zsh completion loads through compinit and completes git-msg's
# options in a real interactive zsh on a pseudo-terminal, for `git-msg` and,
# through zsh's own git completion, for `git msg`. Run with zsh -f; ctest
# passes STAGE, where the install.stage fixture installed the build.
emulate -L zsh
setopt err_return no_unset pipe_fail extended_glob
# The listings hold the options' Chinese descriptions, which zsh prints as
# \M-e\M-/... without a UTF-8 locale: this script and the shell it starts
# run in C.UTF-8, which every Debian has, whatever the caller set.
export LC_ALL=C.UTF-8
zmodload zsh/zpty

integer failures=0
fail() { print -r -- "FAIL: $*" >&2; (( failures += 1 )); return 0 }
expect_eq() { [[ $2 == $3 ]] || fail "$1"$'\n'"--- got:"$'\n'"$2"$'\n'"--- want:"$'\n'"$3" }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-zsh-test.XXXXXX")
trap 'rm -rf $scratch; zpty -d shell 2>/dev/null || true' EXIT
export HOME=$scratch GIT_CONFIG_NOSYSTEM=1 PATH=$STAGE/usr/bin:$PATH
folder=$STAGE/usr/share/zsh/vendor-completions

zsh -n $folder/_git-msg || fail "_git-msg does not parse"

# The option names and usage texts of the installed binary.
typeset -A usage
local name text
while IFS= read -r line; do
  if [[ $line == '  -'* ]]; then
    name=${${line#  -}%%$'\t'*}
    [[ $line == *$'\t'* ]] && usage[$name]=${line#*$'\t'}
  elif [[ $line == $'    \t'* ]]; then
    usage[$name]=${line#$'    \t'}
  fi
done < <(git-msg -h 2>&1)
expect_eq "options in the usage text" "${(j: :)${(@o)${(@k)usage}}}" "S amend author hook"

# An interactive zsh with only this folder added, wide enough that a listing
# is one candidate group per line. Each read waits for a marker the shell
# prints; ctest's time limit bounds the whole script.
zpty shell zsh -f -i
zpty -w shell "stty columns 200; PS1='%% '; PROMPT_EOL_MARK=''; fpath=($folder \$fpath)"
zpty -w shell "autoload -Uz compinit && compinit -u -d $scratch/zcompdump; print RE''ADY"
zpty -r shell reply '*READY*'
zpty -w shell "print \${+functions[_git-msg]} \$_comps[git-msg]; print DO''NE"
zpty -r shell reply '*DONE*'
[[ $reply == *$'\n1 _git-msg'* ]] || fail "compinit did not register _git-msg for git-msg:"$'\n'"$reply"

# complete LINE: types LINE and a tab, then turns the line into a command
# that prints it between < and >. Sets $line to the line as completed (zsh
# takes back the space it put after a completed word once the cursor moves
# away) and $listing to the candidate lines the tab printed below it.
complete() {
  zpty -w -n shell "$1"$'\t'
  zpty -w shell $'\C-aprint -r -- \'<\C-e>\'; print DO\'\'NE'
  zpty -r shell reply '*DONE*'
  local -a lines=(${(f)${${reply//$'\e'\[[0-9;?]#[a-zA-Z]/}//$'\r'/}})
  line=${(M)lines:#\<*\>}
  listing=${(F)${(M)lines:#-*-- *}}
}

for command in git-msg 'git msg'; do
  complete "$command -"
  expect_eq "$command -: line" "$line" "<$command ->"
  for name text in ${(kv)usage}; do
    [[ $listing == *"--$name "*"-$name "*"-- $text"* ]] ||
      fail "$command -: no -$name and --$name with \"$text\" in the listing:"$'\n'$listing
  done
  [[ $listing == *'--help'*'-help'*'--h'*'-h'* ]] ||
    fail "$command -: help options missing from the listing:"$'\n'$listing

  complete "$command -aut"
  expect_eq "$command -aut" "$line" "<$command -author>"
  complete "$command --ho"
  expect_eq "$command --ho" "$line" "<$command --hook>"
  complete "$command -amend=false --S"
  expect_eq "$command -amend=false --S" "$line" "<$command -amend=false --S>"
  complete "$command -- -"
  expect_eq "$command -- -: line" "$line" "<$command -- ->"
  expect_eq "$command -- -: listing" "$listing" ""
  complete "$command foo -"
  expect_eq "$command foo -: line" "$line" "<$command foo ->"
  expect_eq "$command foo -: listing" "$listing" ""
done

if (( failures > 0 )); then
  print -r -- "$failures check(s) failed" >&2
  exit 1
fi
print "all checks passed"
