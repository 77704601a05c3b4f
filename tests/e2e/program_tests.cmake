# The whole program on a private X server, driven by real input (CTest label e2e).
# Included by tests/screens once the end-to-end support library is there.
add_executable(e2e_program_flow_tests ${CMAKE_CURRENT_LIST_DIR}/program_QuizTest.cpp)
target_link_libraries(e2e_program_flow_tests PRIVATE verbquiz_e2e_support verbquiz_screens
                      verbquiz_assets verbquiz_forms_headless GTest::gtest_main)
target_compile_definitions(e2e_program_flow_tests PRIVATE VERB_QUIZ_PATH="$<TARGET_FILE:verb-quiz>")
add_dependencies(e2e_program_flow_tests verb-quiz)
gtest_discover_tests(e2e_program_flow_tests TEST_PREFIX "e2e.program_flow." PROPERTIES LABELS e2e TIMEOUT 120)
