# The notices of the libraries linked into a static git-msg, for every
# archive that ships one (the Linux and Windows release archives, the npm
# packages):
#
#   include(cmake/notices.cmake)
#   git_msg_write_notices(<file> PACKAGES <package>... [SOURCE_TREES <dir>...])
#
# writes <file>. PACKAGES are the Debian binary packages whose archives are
# linked in (GIT_MSG_STATIC_PACKAGES, as dpkg names them); SOURCE_TREES are
# unpacked Debian source packages built along instead (the Windows build's
# utf8proc). For each source package, once, it gives a line that starts
# "Source package: <name> <version>", the licence of what is linked in,
# where the exact source is, and the package's copyright file whole
# (/usr/share/doc/<package>/copyright, or the tree's debian/copyright). Then
# come the full texts of the licences that those files only name, from
# /usr/share/common-licenses: the LGPL 2.1 of glibc and the GPL 3 of the GCC
# runtime.
#
# The texts are read from the installed packages when the archive is packed,
# not kept in the tree: they then belong to the very versions linked in,
# which the same packages give the same bytes on every build. A package
# whose source is not known below stops the packing: its licence must be
# read and added here first.
#
# Runs in script mode (cmake -P), as the archive scripts do, which sets no
# policies by itself: the functions below keep those of the version named.
cmake_policy(VERSION 3.25)

# git_msg_notice_of(SOURCE LICENCE TEXTS): what is known of a source
# package: the licence, in words, of the parts that a static git-msg holds,
# and the files of /usr/share/common-licenses whose text it needs.
function(git_msg_notice_of source licence_out texts_out)
  if(source MATCHES "^(glibc|cross-toolchain-base)$")
    set(licence "the GNU C Library: GNU Lesser General Public License 2.1 or later
(LGPL-2.1-or-later), text below. git-msg's own source (MIT, LICENSE) lets you
link it again with a changed C library: build it from source as its README says.")
    set(texts LGPL-2.1)
  elseif(source MATCHES "^gcc-[0-9]+(-cross)?$|^gcc-mingw-w64$")
    set(licence "libstdc++ and libgcc: GNU General Public License 3 or later with the GCC Runtime
Library Exception 3.1 (GPL-3.0-or-later WITH GCC-exception-3.1). The exception,
in the copyright file below, puts no condition on a program linked with them.")
    set(texts GPL-3)
  elseif(source STREQUAL "utf8proc")
    set(licence "utf8proc: MIT (Expat). Its Unicode data tables: the Unicode licence.
Both texts are in the copyright file below.")
    set(texts "")
  elseif(source STREQUAL "mingw-w64")
    set(licence "the MinGW-w64 runtime: Zope Public License 2.1, and public domain.
winpthreads: MIT and BSD-3-Clause. The texts are in the copyright file below.")
    set(texts "")
  else()
    message(FATAL_ERROR "notices.cmake: no notice is known for the source package ${source}, "
      "linked into git-msg: read its licence and add it to git_msg_notice_of")
  endif()
  set(${licence_out} "${licence}" PARENT_SCOPE)
  set(${texts_out} "${texts}" PARENT_SCOPE)
endfunction()

# git_msg_package_source(PACKAGE NAME VERSION BUILT_USING COPYRIGHT): what
# dpkg says of an installed binary package.
function(git_msg_package_source package name_out version_out built_using_out copyright_out)
  execute_process(
    COMMAND dpkg-query -W "-f=\${source:Package}\\n\${source:Version}\\n\${Built-Using}\\n"
      ${package}
    OUTPUT_VARIABLE fields ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "notices.cmake: dpkg-query knows no package ${package}: ${error}")
  endif()
  if(NOT fields MATCHES "^([^\n]+)\n([^\n]+)\n([^\n]*)\n$")
    message(FATAL_ERROR "notices.cmake: dpkg-query names no one source of ${package}: ${fields}")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(version ${CMAKE_MATCH_2})
  set(built_using "${CMAKE_MATCH_3}")
  string(REGEX REPLACE ":.*" "" bare ${package})
  set(${name_out} ${name} PARENT_SCOPE)
  set(${version_out} ${version} PARENT_SCOPE)
  set(${built_using_out} "${built_using}" PARENT_SCOPE)
  set(${copyright_out} /usr/share/doc/${bare}/copyright PARENT_SCOPE)
endfunction()

# git_msg_tree_source(DIR NAME VERSION): the source package and version
# that an unpacked source tree's debian/changelog names first.
function(git_msg_tree_source dir name_out version_out)
  file(STRINGS ${dir}/debian/changelog first LIMIT_COUNT 1)
  if(NOT first MATCHES "^([a-z0-9][a-z0-9+.-]*) \\(([^)]+)\\)")
    message(FATAL_ERROR "notices.cmake: ${dir}/debian/changelog names no source package")
  endif()
  set(${name_out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${version_out} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# git_msg_source_address(NAME VERSION OUT): where snapshot.debian.org keeps
# that version of a source package.
function(git_msg_source_address name version out)
  string(REPLACE "+" "%2B" version "${version}")
  string(REPLACE ":" "%3A" version "${version}")
  set(${out} "https://snapshot.debian.org/package/${name}/${version}/" PARENT_SCOPE)
endfunction()

# Between two sections: a line of 78 "=", which no copyright file has.
set(git_msg_notices_rule
  "==============================================================================\n")

# git_msg_notice_section(NAME VERSION FROM BUILT_USING COPYRIGHT NOTICES
# TEXTS): one source package's section, appended to the text NOTICES; the
# licence texts it needs are appended to the list TEXTS.
function(git_msg_notice_section name version from built_using copyright notices_out texts_out)
  git_msg_notice_of(${name} licence needed)
  git_msg_source_address(${name} ${version} address)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "notices.cmake: ${copyright} is missing, the licence of ${name}")
  endif()
  file(READ ${copyright} copyright_text)
  string(APPEND section "${git_msg_notices_rule}"
    "Source package: ${name} ${version}\n"
    "Linked in from: ${from}\n\n"
    "${licence}\n\n"
    "Its exact source: apt-get source ${name}=${version}, or\n${address}\n")
  if(built_using)
    string(APPEND section "\nIt was built from the source packages ${built_using}\n"
      "(its Built-Using field), which are fetched the same way.\n")
  endif()
  string(APPEND section "\n${copyright_text}")
  set(${notices_out} "${${notices_out}}${section}" PARENT_SCOPE)
  set(list ${${texts_out}} ${needed})
  set(${texts_out} ${list} PARENT_SCOPE)
endfunction()

function(git_msg_write_notices file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PACKAGES;SOURCE_TREES")
  # Each source package once, "<name> <version>" in keys, with the binary
  # packages it came from; entry_<index>_* hold what is known of it.
  set(keys "")
  foreach(package IN LISTS arg_PACKAGES)
    git_msg_package_source(${package} name version built_using copyright)
    list(FIND keys "${name} ${version}" index)
    if(index EQUAL -1)
      list(LENGTH keys index)
      list(APPEND keys "${name} ${version}")
      set(entry_${index}_copyright ${copyright})
      set(entry_${index}_built_using "${built_using}")
    endif()
    list(APPEND entry_${index}_from ${package})
  endforeach()
  foreach(tree IN LISTS arg_SOURCE_TREES)
    git_msg_tree_source(${tree} name version)
    list(LENGTH keys index)
    list(APPEND keys "${name} ${version}")
    set(entry_${index}_copyright ${tree}/debian/copyright)
    set(entry_${index}_built_using "")
    set(entry_${index}_from "its source, built along with git-msg")
  endforeach()
  set(sorted ${keys})
  list(SORT sorted)

  set(notices "Notices of the libraries in git-msg\n"
    "===================================\n\n"
    "git-msg is linked statically: besides its own code (LICENSE, the MIT licence),\n"
    "the program holds parts of the libraries below, each under its own licence.\n"
    "The exact source of each is Debian's source package of the version named.\n\n")
  string(JOIN "" notices ${notices})
  set(texts "")
  foreach(key IN LISTS sorted)
    list(FIND keys "${key}" index)
    string(REGEX REPLACE " .*" "" name "${key}")
    string(REGEX REPLACE ".* " "" version "${key}")
    list(JOIN entry_${index}_from ", " from)
    git_msg_notice_section(${name} ${version} "${from}" "${entry_${index}_built_using}"
      ${entry_${index}_copyright} notices texts)
  endforeach()

  list(REMOVE_DUPLICATES texts)
  list(SORT texts)
  foreach(text IN LISTS texts)
    set(path /usr/share/common-licenses/${text})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "notices.cmake: ${path} is missing (base-files has it)")
    endif()
    file(READ ${path} licence_text)
    string(APPEND notices "${git_msg_notices_rule}" "Licence text: ${text}\n\n" "${licence_text}")
  endforeach()
  file(WRITE ${file} "${notices}")
endfunction()
