# Derives the reverse-DNS application id from the maker's host name and the program's name.

# "www.oktaquad.example" and "Oktaquad" give "example.oktaquad.Oktaquad": a leading "www" is no
# part of the maker's domain. Desktop entries and AppStream want every part to be a D-Bus name
# element, so hyphens become underscores and a part starting with a digit gets one in front.
function(oktaquad_anwendungskennung host name out)
    string(TOLOWER "${host}" domain)
    string(REGEX REPLACE "^www\\." "" domain "${domain}")
    if(domain MATCHES "(^|\\.)(\\.|$)")
        message(FATAL_ERROR "No application id can be made from \"${host}\": it has an empty part")
    endif()
    string(REPLACE "-" "_" domain "${domain}")
    string(REPLACE "." ";" teile "${domain}")
    list(REVERSE teile)
    set(kennung "")
    foreach(teil IN LISTS teile ITEMS "${name}")
        if(teil MATCHES "^[0-9]")
            set(teil "_${teil}")
        endif()
        if(NOT teil MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            message(FATAL_ERROR "No application id can be made from \"${host}\": "
                                "\"${teil}\" is not a valid part")
        endif()
        list(APPEND kennung "${teil}")
    endforeach()
    list(LENGTH kennung anzahl)
    if(anzahl LESS 3)
        message(FATAL_ERROR "No application id can be made from \"${host}\": "
                            "a host name of at least two parts is needed")
    endif()
    list(JOIN kennung "." kennung)
    set(${out} "${kennung}" PARENT_SCOPE)
endfunction()
