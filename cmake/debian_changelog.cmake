# Writes CHANGELOG.md in the form of a Debian changelog, which is how dpkg
# and lintian read share/doc/<package>/changelog.gz of a native package.
#
#   cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=git-msg
#         -DMAINTAINER="Name <address>" -P cmake/debian_changelog.cmake
#
# CHANGELOG.md has one "## VERSION (YYYY-MM-DD)" section per release, newest
# first, made of paragraphs and "- " lists whose items go on with lines
# indented by two spaces. Each section becomes one entry: list items turn
# into "  * " items, every other line is indented by two spaces more, and
# the trailer gives the maintainer and the section's date at midnight UTC.
# Whatever stands before the first section is left out.

foreach(variable INPUT OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian_changelog.cmake: ${variable} is not set")
  endif()
endforeach()

# RFC 5322 date of YYYY-MM-DD at midnight UTC, the weekday by Zeller's
# congruence (0 is Saturday).
function(rfc5322_date year month day result)
  set(y ${year})
  set(m ${month})
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400) % 7")
  set(weekdays Sat Sun Mon Tue Wed Thu Fri)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  set(${result} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Trailing blank lines of an entry are dropped: dpkg wants one before the
# trailer.
function(close_entry)
  string(REGEX REPLACE "\n+$" "\n" text "${text}")
  set(text "${text}\n -- ${MAINTAINER}  ${date}\n" PARENT_SCOPE)
endfunction()

file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(text "")
set(date "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    if(date)
      close_entry()
      string(APPEND text "\n")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    math(EXPR month "1${CMAKE_MATCH_3} - 100")
    math(EXPR day "1${CMAKE_MATCH_4} - 100")
    rfc5322_date(${year} ${month} ${day} date)
    string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
  elseif(line MATCHES "^#")
    if(date)
      message(FATAL_ERROR "${INPUT}: not a \"## VERSION (YYYY-MM-DD)\" heading: ${line}")
    endif()
  elseif(NOT date)
  elseif(line STREQUAL "")
    if(NOT text MATCHES "\n\n$")
      string(APPEND text "\n")
    endif()
  elseif(line MATCHES "^- (.*)")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  else()
    string(APPEND text "  ${line}\n")
  endif()
endforeach()
if(NOT date)
  message(FATAL_ERROR "${INPUT}: no \"## VERSION (YYYY-MM-DD)\" section")
endif()
close_entry()
file(WRITE "${OUTPUT}" "${text}")
