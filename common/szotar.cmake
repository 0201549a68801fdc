# Translation table of the user texts: tools/xttexts compiles
# resources/texts/szotar.tsv into a C++ source in the build tree, which joins
# library xtcommon_base. Included once, from common/CMakeLists.txt; the tool
# itself is defined later (tools/), which a custom command allows.
set(xt_szotar_tsv ${PROJECT_SOURCE_DIR}/resources/texts/szotar.tsv)
set(xt_szotar_cpp ${PROJECT_BINARY_DIR}/generated/szotar_table.cpp)
add_custom_command(
  OUTPUT ${xt_szotar_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND xttexts ${xt_szotar_tsv} ${xt_szotar_cpp}
  DEPENDS xttexts ${xt_szotar_tsv}
  COMMENT "Compiling the translation table"
  VERBATIM)
target_sources(xtcommon_base PRIVATE ${xt_szotar_cpp})
