# Translation table of the user texts: tools/xttexts compiles
# resources/texts/szotar.tsv into a C++ source in the build tree, which joins
# library xtapp. Include once, after xtapp is defined:
#   include(${PROJECT_SOURCE_DIR}/app/szotar.cmake)
if(TARGET xtapp AND NOT TARGET xtszotar_table)
  set(xt_szotar_tsv ${PROJECT_SOURCE_DIR}/resources/texts/szotar.tsv)
  set(xt_szotar_cpp ${PROJECT_BINARY_DIR}/generated/szotar_table.cpp)
  add_custom_command(
    OUTPUT ${xt_szotar_cpp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
    COMMAND xttexts ${xt_szotar_tsv} ${xt_szotar_cpp}
    DEPENDS xttexts ${xt_szotar_tsv}
    COMMENT "Compiling the translation table"
    VERBATIM)
  # The rule lives in the including folder; xtapp may be in another one.
  add_custom_target(xtszotar_table DEPENDS ${xt_szotar_cpp})
  set_source_files_properties(${xt_szotar_cpp} PROPERTIES GENERATED TRUE)
  target_sources(xtapp PRIVATE ${xt_szotar_cpp})
  add_dependencies(xtapp xtszotar_table)
endif()
