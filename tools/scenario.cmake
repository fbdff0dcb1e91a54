# The reading of scenario files: standard C++, so that every face's player (the Qt window's,
# the Windows runner, scenario-json for the browsers' player) and the fuzzer read them alike.
# Included by the top level for every native and cross build.
add_library(scenario_file STATIC
  ${CMAKE_CURRENT_LIST_DIR}/scenario.cpp ${CMAKE_CURRENT_LIST_DIR}/scenario.h)
target_include_directories(scenario_file PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(scenario_file PRIVATE fields)
mudatron_warnings(scenario_file)

# Playing a scenario on any face through its driver: the checks and the failure texts, once.
add_library(scenario_player STATIC
  ${CMAKE_CURRENT_LIST_DIR}/player.cpp ${CMAKE_CURRENT_LIST_DIR}/player.h)
target_link_libraries(scenario_player PUBLIC scenario_file PRIVATE fields)
mudatron_warnings(scenario_player)
