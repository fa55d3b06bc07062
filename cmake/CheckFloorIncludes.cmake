# Refuses an include that reaches up a floor. Run as a script at every build:
#   cmake -DQUOTE_SOURCE_DIR=<the source tree> -P cmake/CheckFloorIncludes.cmake
# Each file under main/ stands on the floor of its folder and may include only its own floor
# and those it stands on; an include is placed by its path from main/ ("data/TField.h"), a
# path without a folder being the including file's neighbour. Outside main/engine/, nothing
# in the programs includes the engines' own bindings by their main/ path: the import tool and
# the benchmarks reach them through the target quote_engine_internals.
cmake_minimum_required(VERSION 3.25)

if(NOT QUOTE_SOURCE_DIR)
    message(FATAL_ERROR "QUOTE_SOURCE_DIR names no source tree")
endif()

# The folders of main/, longest first so that customer/logic/ is found before customer/.
set(folders customer/logic quotation/logic engine data output logic furniture windowkit controls
            customer quotation)
set(floor_of_customer/logic logic)
set(floor_of_quotation/logic logic)
set(floor_of_engine engine)
set(floor_of_data data)
set(floor_of_output output)
set(floor_of_logic logic)
set(floor_of_furniture furniture)
set(floor_of_windowkit windowkit)
set(floor_of_controls controls)
set(floor_of_customer windows)
set(floor_of_quotation windows)

# What each floor may include besides itself.
set(below_engine "")
set(below_data engine)
set(below_output engine data)
set(below_logic engine data)
set(below_furniture "")
set(below_windowkit engine data logic furniture)
set(below_controls engine data logic furniture windowkit)
set(below_windows engine data output logic furniture windowkit controls)

# The floor of a path relative to main/ ("" for one of main/'s own files: the windows' floor).
function(floor_of_path path out)
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${folder}/")
            set(${out} "${floor_of_${folder}}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

function(quoted_includes file out)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(paths "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
        list(APPEND paths "${path}")
    endforeach()
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

set(faults "")

file(GLOB_RECURSE main_files RELATIVE "${QUOTE_SOURCE_DIR}/main"
     "${QUOTE_SOURCE_DIR}/main/*.h" "${QUOTE_SOURCE_DIR}/main/*.cpp")
foreach(file IN LISTS main_files)
    floor_of_path("${file}" own)
    if(own STREQUAL "")
        set(own windows)
    endif()
    quoted_includes("${QUOTE_SOURCE_DIR}/main/${file}" paths)
    foreach(path IN LISTS paths)
        if(NOT path MATCHES "/")
            continue()
        endif()
        floor_of_path("${path}" reached)
        if(reached STREQUAL "" OR reached STREQUAL own)
            continue()
        endif()
        list(FIND below_${own} "${reached}" allowed)
        if(allowed EQUAL -1)
            list(APPEND faults
                 "main/${file} (the ${own} floor) includes \"${path}\" of the ${reached} floor above it")
        endif()
    endforeach()
endforeach()

file(GLOB_RECURSE program_files RELATIVE "${QUOTE_SOURCE_DIR}"
     "${QUOTE_SOURCE_DIR}/main/*.h" "${QUOTE_SOURCE_DIR}/main/*.cpp"
     "${QUOTE_SOURCE_DIR}/brelko/*.h" "${QUOTE_SOURCE_DIR}/brelko/*.cpp"
     "${QUOTE_SOURCE_DIR}/launcher/*.h" "${QUOTE_SOURCE_DIR}/launcher/*.cpp"
     "${QUOTE_SOURCE_DIR}/importer/*.h" "${QUOTE_SOURCE_DIR}/importer/*.cpp"
     "${QUOTE_SOURCE_DIR}/report/*.h" "${QUOTE_SOURCE_DIR}/report/*.cpp"
     "${QUOTE_SOURCE_DIR}/bench/*.h" "${QUOTE_SOURCE_DIR}/bench/*.cpp")
list(FILTER program_files EXCLUDE REGEX "^main/engine/")
foreach(file IN LISTS program_files)
    quoted_includes("${QUOTE_SOURCE_DIR}/${file}" paths)
    foreach(path IN LISTS paths)
        if(path MATCHES "^engine/(sqlite|postgresql)/")
            list(APPEND faults
                 "${file} includes \"${path}\", an engine's own binding, past quote_engine_internals")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes that break the floors:\n  ${text}")
endif()
