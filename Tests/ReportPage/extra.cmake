# The pagination's page type shares its name with the report page widget.
velvorn_compile_alone(${target} ReportPaginationTests.cpp)
