# Checks how the application id is made from host names: run with cmake -P.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Anwendungskennung.cmake)

# Host name, then the id it must give.
set(faelle
    "www.oktaquad.example" "example.oktaquad.Oktaquad"
    "oktaquad.example" "example.oktaquad.Oktaquad"
    "WWW.Oktaquad.Example" "example.oktaquad.Oktaquad"
    "spiele.mein-verein.de" "de.mein_verein.spiele.Oktaquad"
    "www.4x4.example.org" "org.example._4x4.Oktaquad"
    "wwwx.example" "example.wwwx.Oktaquad")
set(fehler 0)
while(faelle)
    list(POP_FRONT faelle host erwartet)
    oktaquad_anwendungskennung("${host}" "Oktaquad" kennung)
    if(NOT kennung STREQUAL erwartet)
        message(SEND_ERROR "\"${host}\" gives \"${kennung}\", expected \"${erwartet}\"")
        set(fehler 1)
    endif()
endwhile()
if(fehler)
    message(FATAL_ERROR "application ids are made wrongly")
endif()
