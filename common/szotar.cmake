# Translation table of the user texts: tools/xttexts compiles
# resources/texts/szotar.tsv into a C++ source in the build tree, which joins
# library xtcommon. Include once, after xtcommon is defined:
#   include(${PROJECT_SOURCE_DIR}/common/szotar.cmake)
if(TARGET xtcommon AND NOT TARGET xtszotar_table)
  set(xt_szotar_tsv ${PROJECT_SOURCE_DIR}/resources/texts/szotar.tsv)
  set(xt_szotar_cpp ${PROJECT_BINARY_DIR}/generated/szotar_table.cpp)
  add_custom_command(
    OUTPUT ${xt_szotar_cpp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
    COMMAND xttexts ${xt_szotar_tsv} ${xt_szotar_cpp}
    DEPENDS xttexts ${xt_szotar_tsv}
    COMMENT "Compiling the translation table"
    VERBATIM)
  # The rule lives in the including folder; xtcommon may be in another one.
  add_custom_target(xtszotar_table DEPENDS ${xt_szotar_cpp})
  set_source_files_properties(${xt_szotar_cpp} PROPERTIES GENERATED TRUE)
  target_sources(xtcommon PRIVATE ${xt_szotar_cpp})
  add_dependencies(xtcommon xtszotar_table)
endif()
