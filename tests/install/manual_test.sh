# The installed manual renders without a single warning, the way man renders
# it on every usual device, and shows the options and texts the tool has.
source "$(dirname "$0")/lib.sh"

page="$STAGE/usr/share/man/man1/git-msg.1.gz"
zcat "$page" >"$scratch/git-msg.1"

# The source is plain ASCII (non-ASCII characters are \[uXXXX] escapes), so
# groff needs no preprocessor. Some warnings come only when lines are set,
# so render once with -z and once to nowhere.
for device in ps utf8 ascii; do
  for output in -z -Z; do
    warnings=$(groff -man -ww "$output" -T"$device" "$scratch/git-msg.1" 2>&1 >/dev/null)
    expect_eq "groff -T$device $output warnings" "$warnings" ""
  done
done

# man itself, in a UTF-8 and in the C locale (where English stands in for
# the Chinese texts), at a narrow, the usual and a wide terminal.
for locale in C.UTF-8 C; do
  for width in 60 80 120; do
    warnings=$(LC_ALL=$locale MANWIDTH=$width man --warnings=w -l "$page" 2>&1 >/dev/null)
    expect_eq "man warnings in $locale at $width columns" "$warnings" ""
  done
done

# mandoc, a second reader of man(7), finds nothing to warn about either.
warnings=$(mandoc -Tlint -W warning "$scratch/git-msg.1" 2>&1)
expect_eq "mandoc -Tlint warnings" "$warnings" ""

# On an 80-column terminal no line runs past the edge; Chinese characters
# take two columns, which wc -L counts in a UTF-8 locale.
for locale in C.UTF-8 C; do
  widest=$(LC_ALL=$locale MANWIDTH=80 man -l "$page" 2>/dev/null | LC_ALL=C.UTF-8 wc -L)
  ((widest <= 80)) || fail "in $locale at 80 columns the page has a line of $widest columns"
done

# The page as read on a wide UTF-8 terminal, white space squeezed.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=250 man -l "$page" | sed 's/^[[:space:]]*//; s/[[:space:]]\{1,\}/ /g')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "ANSWERS ON STANDARD INPUT" \
  "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
  grep -qx "$section" <<<"$rendered" || fail "no $section section"
done

# The catalogue and the six questions appear exactly as the tool prints them.
# Without a git on PATH the run asks everything and then stops.
status=0
(cd "$scratch" && printf '1\napi\nadd login\n' |
  PATH=/nonexistent "$STAGE/usr/bin/git-msg" >"$scratch/printed") || status=$?
expect_eq "exit status without git" "$status" 1
printed=$(sed 's/[[:space:]]\{1,\}/ /g; s/ $//' "$scratch/printed")
expect_contains "the tool's last line" "$printed" 'exec: "git": executable file not found in $PATH'
catalogue_and_questions=$(grep -v '^exec:' <<<"$printed" | grep -v '^$')
expect_eq "lines of catalogue and questions" "$(wc -l <<<"$catalogue_and_questions")" 14
while IFS= read -r line; do
  grep -qF -- "$line" <<<"$rendered" || fail "the manual does not show: $line"
done <<<"$catalogue_and_questions"
# Each question stands on a line of its own, apart from what explains it.
# The curly quotes are the ones man sets around each question.
while IFS= read -r question; do
  # shellcheck disable=SC1111
  grep -qxF -- "“$question”" <<<"$rendered" || fail "the question is not on a line of its own: $question"
done < <(grep -v '^\[' <<<"$catalogue_and_questions")

expect_contains "SYNOPSIS" "$rendered" $'git-msg -author\ngit-msg -h | -help\n'

# OPTIONS describes each option of the usage text, and no other.
options_section=$(LC_ALL=C.UTF-8 MANWIDTH=250 man -l "$page" |
  sed -n '/^OPTIONS$/,/^[A-Z]/p' | sed -n 's/^       \(-[^ ]*\).*/\1/p' | tr -d ',')
documented=$(tr ' ' '\n' <<<"$options_section" | grep -vx -- '-h\|-help' | LC_ALL=C sort)
expect_eq "options in the manual" "$documented" "$(usage_options | sed 's/^/-/' | LC_ALL=C sort)"

finish
