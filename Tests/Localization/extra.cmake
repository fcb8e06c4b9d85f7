# The list of German keys the shipped table must hold, read by the table tests.
target_compile_definitions(${target} PRIVATE
  VELVORN_EXPECTED_KEYS_FILE="${CMAKE_CURRENT_LIST_DIR}/expected-keys.json")
