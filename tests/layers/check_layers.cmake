# The layers of the program, lowest first, and the folders each holds. A file
# may include headers of its own layer and of the layers below it, never of
# one above: run as
#   cmake -DXT_SOURCE_DIR=<source root> -P tests/layers/check_layers.cmake
# Folders are matched by their longest prefix (engine/platform/ before
# engine/); folders not in the table (tests/, tools/, bench/) may include
# anything. docs/layers.md describes the layers.
set(layers
  "0|class library and platform|TavorinClassLib/ engine/platform/ wirefetch/"
  "1|index readers, markup and date helpers|SearchEngine/ engine/dbtext/"
  "2|engine and search|engine/ search/"
  "3|toolkit|toolkit/"
  "4|common vocabulary and infrastructure|common/"
  "5|views and online update|views/ online/"
  "6|dialogs|dialogs/"
  "7|application core|app/")

# Includes that still reach upwards, one "file -> header" a line. The list
# may only shrink: an entry that no longer occurs fails the test as well, so
# that it is removed with the include it names. None are left.
set(known_violations)

if(NOT XT_SOURCE_DIR)
  message(FATAL_ERROR "XT_SOURCE_DIR is not set")
endif()

set(prefixes)
foreach(row ${layers})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 rank)
  list(GET fields 1 name)
  list(GET fields 2 folders)
  separate_arguments(folders)
  foreach(f ${folders})
    list(APPEND prefixes "${f}")
    set(rank_of_${f} ${rank})
    set(name_of_${rank} "${name}")
  endforeach()
endforeach()

# The layer rank of a root-relative path in `out`; empty for a free folder.
function(layer_of path out)
  set(best "")
  set(bestlen 0)
  foreach(p ${prefixes})
    string(LENGTH "${p}" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL p AND len GREATER bestlen)
      set(best ${rank_of_${p}})
      set(bestlen ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(found)
set(report "")
foreach(p ${prefixes})
  file(GLOB_RECURSE files RELATIVE ${XT_SOURCE_DIR}
    ${XT_SOURCE_DIR}/${p}*.h ${XT_SOURCE_DIR}/${p}*.cpp)
  foreach(file ${files})
    layer_of("${file}" own)
    # A file under a longer prefix belongs to that prefix's walk.
    if(NOT own STREQUAL rank_of_${p})
      continue()
    endif()
    file(STRINGS ${XT_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      layer_of("${header}" theirs)
      if(theirs STREQUAL "" OR theirs LESS_EQUAL own)
        continue()
      endif()
      set(entry "${file} -> ${header}")
      list(APPEND found "${entry}")
      list(FIND known_violations "${entry}" listed)
      if(listed LESS 0)
        string(APPEND report
          "  ${entry}: ${name_of_${own}} includes ${name_of_${theirs}}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(entry ${known_violations})
  list(FIND found "${entry}" present)
  if(present LESS 0)
    string(APPEND report "  ${entry}: listed as a known violation but no longer found; remove it from the list\n")
  endif()
endforeach()

if(report)
  message(FATAL_ERROR "Includes against the layer order:\n${report}")
endif()
list(LENGTH found n)
message(STATUS "Layer order kept (${n} known violations left)")
