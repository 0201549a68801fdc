# Every project path a comment names must exist, so that a comment never
# sends a reader to a file that was moved or folded away. Run as
#   cmake -DXT_SOURCE_DIR=<source root> -P tests/layers/check_comment_paths.cmake
# A named path counts when it exists as written, with any extension added
# ("app/dispatch" for app/dispatch.cpp), or as a wildcard that matches; a
# last component in capitals is a placeholder ("build-fuzz/corpus/TARGET").
if(NOT XT_SOURCE_DIR)
  message(FATAL_ERROR "XT_SOURCE_DIR is not set")
endif()

set(roots TavorinClassLib SearchEngine engine search toolkit common views online
  dialogs app wirefetch tools tests bench scripts)
string(JOIN "|" root_alt ${roots} docs resources)
set(path_re "(${root_alt})/[A-Za-z0-9_./*-]+")

set(files "${XT_SOURCE_DIR}/CMakeLists.txt")
foreach(r ${roots})
  file(GLOB_RECURSE found
    "${XT_SOURCE_DIR}/${r}/*.h" "${XT_SOURCE_DIR}/${r}/*.cpp"
    "${XT_SOURCE_DIR}/${r}/*.cmake" "${XT_SOURCE_DIR}/${r}/CMakeLists.txt"
    "${XT_SOURCE_DIR}/${r}/*.sh")
  list(APPEND files ${found})
endforeach()

set(missing)
foreach(f ${files})
  # Only lines with a comment marker; the path must follow the marker.
  file(STRINGS "${f}" lines REGEX "(//|#|^ *\\*).*(${root_alt})/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.*(//|#|^ *\\*)" "" comment "${line}")
    # A path glued to a longer one ("build-test/tests/x") is not a project path.
    string(REGEX REPLACE "[A-Za-z0-9_./-](${root_alt})/" " " comment "${comment}")
    string(REGEX MATCHALL "${path_re}" named "${comment}")
    foreach(p ${named})
      string(REGEX REPLACE "[.]+$" "" p "${p}")
      get_filename_component(last "${p}" NAME)
      if(last MATCHES "^[A-Z][A-Z0-9_]*$")
        continue()
      endif()
      if(EXISTS "${XT_SOURCE_DIR}/${p}")
        continue()
      endif()
      file(GLOB any "${XT_SOURCE_DIR}/${p}" "${XT_SOURCE_DIR}/${p}.*")
      if(any)
        continue()
      endif()
      file(RELATIVE_PATH rel "${XT_SOURCE_DIR}" "${f}")
      list(APPEND missing "${rel}: ${p}")
    endforeach()
  endforeach()
endforeach()

if(missing)
  list(REMOVE_DUPLICATES missing)
  string(JOIN "\n  " text ${missing})
  message(FATAL_ERROR "comments name paths that do not exist:\n  ${text}")
endif()
