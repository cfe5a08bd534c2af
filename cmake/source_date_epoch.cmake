# git_msg_source_date_epoch(SOURCE_DIR RESULT): the time, in seconds since
# the epoch, that the release artefacts (the .deb, the archive) record for
# every file, so that two builds of one source are the same bytes whoever
# builds them, wherever and whenever.
#
# SOURCE_DATE_EPOCH from the environment wins, as reproducible-builds.org
# asks. Otherwise, in a git checkout, the time of its last commit; otherwise
# (a source tarball) midnight UTC of the date of CHANGELOG.md's newest
# section, "## VERSION (YYYY-MM-DD)".

function(git_msg_source_date_epoch source_dir result)
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${result} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()

  find_program(GIT_MSG_GIT git)
  if(GIT_MSG_GIT)
    # Only the source's own checkout counts, not one that happens to hold
    # an unpacked source tarball.
    execute_process(COMMAND ${GIT_MSG_GIT} -C ${source_dir} rev-parse --show-toplevel
      OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source_dir}" source)
    endif()
    if(status EQUAL 0 AND top STREQUAL source)
      execute_process(COMMAND ${GIT_MSG_GIT} -C ${source_dir} log -1 --format=%ct
        OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_QUIET)
      if(status EQUAL 0 AND time MATCHES "^[0-9]+$")
        set(${result} ${time} PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()

  file(STRINGS ${source_dir}/CHANGELOG.md sections
    REGEX "^## [^ ]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
  if(NOT sections)
    message(FATAL_ERROR "no SOURCE_DATE_EPOCH, no git checkout and no dated section in CHANGELOG.md")
  endif()
  list(GET sections 0 newest)
  string(REGEX REPLACE ".*\\(([0-9]+)-([0-9]+)-([0-9]+)\\)$" "\\1;\\2;\\3" date "${newest}")
  list(GET date 0 year)
  list(GET date 1 month)
  list(GET date 2 day)
  # Days since 1970-01-01 of a date in the proleptic Gregorian calendar
  # (Howard Hinnant's days_from_civil).
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR seconds "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
  set(${result} ${seconds} PARENT_SCOPE)
endfunction()
