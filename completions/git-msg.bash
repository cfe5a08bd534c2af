# bash completion for git-msg.
#
# bash-completion loads this file on demand, both for `git-msg` and, through
# git's own completion, for `git msg`, which then calls _git_msg.

# Prints the options that may follow the given arguments (those before the
# word being completed), one a line; nothing once git-msg would stop reading
# options there: after "--", a lone "-", an empty argument or a word that
# does not begin with a dash.
__git_msg_options() {
	local word
	for word in "$@"; do
		case $word in
		-- | - | '' | [!-]*) return ;;
		esac
	done
	printf '%s\n' -amend --amend -S --S -author --author -hook --hook -h --h -help --help
}

# Completion for the git-msg command.
_git_msg_command() {
	COMPREPLY=()
	# With "=" in COMP_WORDBREAKS, bash splits -amend=false into -amend, =
	# and false; join them again so that false is not taken for the word
	# that ends the options.
	local -a words=()
	local i word
	for ((i = 1; i <= COMP_CWORD; i++)); do
		word=${COMP_WORDS[i]}
		if ((${#words[@]} > 0)) && [[ $word == = || ${words[-1]} == *= ]]; then
			words[-1]+=$word
		else
			words+=("$word")
		fi
	done
	local cur=${words[-1]}
	[[ $cur == *=* ]] && return
	local IFS=$'\n'
	COMPREPLY=($(compgen -W "$(__git_msg_options "${words[@]:0:${#words[@]}-1}")" -- "$cur"))
}
complete -F _git_msg_command git-msg

# Called by git's completion for `git msg`, which has set words, cword and
# cur, and __git_cmd_idx to the index of "msg" in words.
_git_msg() {
	[[ $cur == *=* ]] && return
	local first=$((${__git_cmd_idx:-1} + 1))
	__gitcomp "$(__git_msg_options "${words[@]:first:cword-first}")"
}
