# Runs the id derivation on one host name that must be refused: run with cmake -DHOST=... -P.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Anwendungskennung.cmake)
oktaquad_anwendungskennung("${HOST}" "Oktaquad" kennung)
message(STATUS "\"${HOST}\" was accepted as \"${kennung}\"")
