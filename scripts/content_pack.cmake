# The build's content pack: the checked content in the form a run reads instead of the content
# files while they are unchanged (docs/content.md). Run as a script:
#   cmake -DPROGRAM=path/to/haulroad -DROOT=content-root -DOUTPUT=file -P scripts/content_pack.cmake
# Content with problems gets no pack, and the build goes on: a run then reads the content files and
# reports the problems itself, as `haulroad check` does here.
execute_process(COMMAND "${PROGRAM}" check "${ROOT}" --write-pack "${OUTPUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(WARNING "No content pack (haulroad check exited with ${rc}); runs read the content files.\n${err}")
endif()
