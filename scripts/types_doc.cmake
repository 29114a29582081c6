# docs/types.md is the output of `haulroad types`. Run as a script:
#   cmake -DPROGRAM=path/to/haulroad -DOUTPUT=file -P scripts/types_doc.cmake   writes it to file
#   cmake -DPROGRAM=path/to/haulroad -DDOC=docs/types.md -P scripts/types_doc.cmake
#                                                    fails unless DOC holds it (the test)
execute_process(COMMAND "${PROGRAM}" types OUTPUT_VARIABLE text RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} types exited with ${rc}")
endif()
if(DEFINED OUTPUT)
  # Written only when it changed, so that a build with nothing new does not touch it.
  set(old "")
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
  endif()
endif()
if(DEFINED DOC)
  file(READ "${DOC}" committed)
  if(NOT committed STREQUAL text)
    message(FATAL_ERROR
      "${DOC} is not the output of `haulroad types` (a field, operation, static or range changed). "
      "Regenerate it with\n  cmake --build --preset default --target types-doc\n"
      "or: build/default/bin/haulroad types > docs/types.md")
  endif()
endif()
