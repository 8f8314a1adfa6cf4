# Helpers that keep every subsystem's targets alike.

function(diurna_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wnon-virtual-dtor -Wno-missing-field-initializers)
    if(DIURNA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# diurna_logic_library(name SOURCES ... LIBS ...): Qt Core/Gui/Sql only, never Widgets.
function(diurna_logic_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
    diurna_warnings(${name})
    get_target_property(libs ${name} LINK_LIBRARIES)
    if("Qt6::Widgets" IN_LIST libs)
        message(FATAL_ERROR "${name} is a logic library and must not link Qt6::Widgets")
    endif()
endfunction()

# diurna_ui_library(name SOURCES ... LIBS ...): windows of one subsystem.
function(diurna_ui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(DIURNA_LOGIC_ONLY)
        add_library(${name} STATIC EXCLUDE_FROM_ALL ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_LIBS})
    diurna_warnings(${name})
endfunction()

# diurna_gtest(name SOURCES ... LIBS ... [LABELS ...]): a GoogleTest executable registered with
# CTest. Tests labelled `datetime` run a second time under a zone with daylight saving.
function(diurna_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock
                                          diurna_testsupport ${ARG_LIBS})
    diurna_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS}")
endfunction()

# diurna_qtest(name SOURCES ... LIBS ... [LABELS ...]): a Qt Test executable for windows, run
# offscreen.
function(diurna_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets diurna_testsupport ${ARG_LIBS})
    diurna_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                            LABELS "${ARG_LABELS}")
endfunction()
