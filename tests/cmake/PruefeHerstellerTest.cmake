# Runs the check of the maker's host name and e-mail address on a table of values, and one real
# configure with a bad host name to see that the build takes the check.
# cmake -DMODUL=<check module> -DQUELLE=<source tree> -DPROBE=<scratch directory> -P this file

set(fehlschlaege 0)

# erwartung: GUT, or the name of the variable that the check must reject.
function(pruefe erwartung host mail)
    execute_process(
        COMMAND ${CMAKE_COMMAND} "-DOKTAQUAD_HOST=${host}" "-DOKTAQUAD_MAIL=${mail}" -P ${MODUL}
        RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
    if(erwartung STREQUAL "GUT")
        set(richtig FALSE)
        if(status EQUAL 0)
            set(richtig TRUE)
        endif()
    else()
        set(richtig FALSE)
        if(NOT status EQUAL 0 AND ausgabe MATCHES "${erwartung} \"")
            set(richtig TRUE)
        endif()
    endif()
    if(NOT richtig)
        message(SEND_ERROR "host [${host}] mail [${mail}]: expected ${erwartung}, got status "
                           "${status}:\n${ausgabe}")
    endif()
endfunction()

pruefe(GUT "www.oktaquad.example" "info@oktaquad.example")
pruefe(GUT "localhost" "a.b+c-d_e@x-1.example.org")
pruefe(GUT "WWW.Example.ORG" "I@e")
pruefe(GUT "a-b.c" "x!$&*/=^{|}~@a-b.c")

pruefe(OKTAQUAD_HOST "" "info@example.org")
pruefe(OKTAQUAD_HOST "www.example.org\"" "info@example.org")
pruefe(OKTAQUAD_HOST "www\\.example.org" "info@example.org")
pruefe(OKTAQUAD_HOST "www.example.org\\n" "info@example.org")
pruefe(OKTAQUAD_HOST "www example.org" "info@example.org")
pruefe(OKTAQUAD_HOST "www.example.org\n" "info@example.org")
pruefe(OKTAQUAD_HOST "-www.example.org" "info@example.org")
pruefe(OKTAQUAD_HOST "www-.example.org" "info@example.org")
pruefe(OKTAQUAD_HOST "www..example.org" "info@example.org")
pruefe(OKTAQUAD_HOST "www.example.org." "info@example.org")
pruefe(OKTAQUAD_HOST "www.example.org/spiel" "info@example.org")
pruefe(OKTAQUAD_HOST "www.example.org:8080" "info@example.org")
pruefe(OKTAQUAD_HOST "wwü.example.org" "info@example.org")

pruefe(OKTAQUAD_MAIL "www.example.org" "")
pruefe(OKTAQUAD_MAIL "www.example.org" "info.example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "@example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "info@")
pruefe(OKTAQUAD_MAIL "www.example.org" "info@@example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "in fo@example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "info@exa mple.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "\"info\"@example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "o'neil@example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "info\\@example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "info@example.org\\t")
pruefe(OKTAQUAD_MAIL "www.example.org" "info@example.org?subject=x")
pruefe(OKTAQUAD_MAIL "www.example.org" "in%40fo@example.org")
pruefe(OKTAQUAD_MAIL "www.example.org" "info@example.org,b@example.org")

# The build itself stops at a bad value, before it looks for any library.
file(REMOVE_RECURSE "${PROBE}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${QUELLE} -B ${PROBE} "-DOKTAQUAD_HOST=www.example.org\""
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
file(REMOVE_RECURSE "${PROBE}")
if(status EQUAL 0 OR NOT ausgabe MATCHES "OKTAQUAD_HOST \"")
    message(SEND_ERROR "configuring with a bad host name: status ${status}:\n${ausgabe}")
endif()
