# The pagination's page type shares its name with the report page widget.
velvorn_compile_alone(${target} ReportPaginationTests.cpp)
# The reveal tests run a message bus of their own.
target_link_libraries(${target} PRIVATE Qt6::DBus)
