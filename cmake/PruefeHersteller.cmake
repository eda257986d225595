# Checks the maker's host name and e-mail address, which go into C strings and into the web and
# mailto links of the info dialog unescaped: a quote or backslash would break the build or change
# the text silently. Runs on configuring, or alone: cmake -DOKTAQUAD_HOST=... -DOKTAQUAD_MAIL=... -P
# this file.

# A host name: dot-separated labels of letters, digits and hyphens, no label starting or ending
# with a hyphen.
set(_hersteller_label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
set(_hersteller_host "${_hersteller_label}(\\.${_hersteller_label})*")
# The local part of an address: printable characters other than spaces, quotes, backslashes and
# those that would end the mailto link's address early (? # %) or start another (@ , ;).
set(_hersteller_lokal "[A-Za-z0-9.!$&*+/=^_{|}~-]+")

# A long value shortened for a message, which would otherwise wrap before it.
function(_hersteller_kurz out wert)
    string(LENGTH "${wert}" laenge)
    if(laenge GREATER 40)
        string(SUBSTRING "${wert}" 0 37 wert)
        string(APPEND wert "...")
    endif()
    set(${out} "${wert}" PARENT_SCOPE)
endfunction()

# The limits a host name of the right characters must still keep, or QUrl refuses it and the link
# does nothing: at most 63 characters a label and 253 in all, and a last label that is not a
# number, so that neither an IP address nor anything like one passes for a host name.
function(_hersteller_pruefe_host variable wert host)
    _hersteller_kurz(wert "${wert}")
    string(LENGTH "${host}" laenge)
    if(laenge GREATER 253)
        message(FATAL_ERROR "${variable} \"${wert}\" has a host name of ${laenge} characters: "
                            "at most 253 are allowed")
    endif()
    string(REPLACE "." ";" labels "${host}")
    foreach(label IN LISTS labels)
        string(LENGTH "${label}" laenge)
        if(laenge GREATER 63)
            message(FATAL_ERROR "${variable} \"${wert}\" has a host name part of ${laenge} "
                                "characters (\"${label}\"): at most 63 are allowed")
        endif()
    endforeach()
    list(GET labels -1 letztes)
    if(letztes MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${variable} \"${wert}\" has a host name that ends in a number "
                            "(\"${letztes}\"): give a name, not an IP address")
    endif()
endfunction()

if(NOT OKTAQUAD_HOST MATCHES "^${_hersteller_host}$")
    message(FATAL_ERROR
        "OKTAQUAD_HOST \"${OKTAQUAD_HOST}\" is not a host name: use letters, digits, dots and "
        "hyphens only, for example -DOKTAQUAD_HOST=www.example.org")
endif()
_hersteller_pruefe_host(OKTAQUAD_HOST "${OKTAQUAD_HOST}" "${OKTAQUAD_HOST}")
if(NOT OKTAQUAD_MAIL MATCHES "^(${_hersteller_lokal})@(${_hersteller_host})$")
    message(FATAL_ERROR
        "OKTAQUAD_MAIL \"${OKTAQUAD_MAIL}\" is not an e-mail address of the form local@host "
        "without spaces, quotes or backslashes, for example -DOKTAQUAD_MAIL=info@example.org")
endif()
# The local part as mail servers take it unquoted: at most 64 characters, dots only between others.
set(_hersteller_teil "${CMAKE_MATCH_1}")
set(_hersteller_domain "${CMAKE_MATCH_2}")
string(LENGTH "${_hersteller_teil}" _hersteller_laenge)
_hersteller_kurz(_hersteller_kurzwert "${OKTAQUAD_MAIL}")
if(_hersteller_laenge GREATER 64)
    message(FATAL_ERROR "OKTAQUAD_MAIL \"${_hersteller_kurzwert}\" has a local part of "
                        "${_hersteller_laenge} characters before the @: at most 64 are allowed")
endif()
if(_hersteller_teil MATCHES "^\\.|\\.$|\\.\\.")
    message(FATAL_ERROR "OKTAQUAD_MAIL \"${OKTAQUAD_MAIL}\" has a local part that starts or ends "
                        "with a dot, or has two in a row: dots may only stand between other "
                        "characters")
endif()
_hersteller_pruefe_host(OKTAQUAD_MAIL "${OKTAQUAD_MAIL}" "${_hersteller_domain}")
unset(_hersteller_label)
unset(_hersteller_host)
unset(_hersteller_lokal)
unset(_hersteller_teil)
unset(_hersteller_domain)
unset(_hersteller_laenge)
unset(_hersteller_kurzwert)
