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

if(NOT OKTAQUAD_HOST MATCHES "^${_hersteller_host}$")
    message(FATAL_ERROR
        "OKTAQUAD_HOST \"${OKTAQUAD_HOST}\" is not a host name: use letters, digits, dots and "
        "hyphens only, for example -DOKTAQUAD_HOST=www.example.org")
endif()
if(NOT OKTAQUAD_MAIL MATCHES "^${_hersteller_lokal}@${_hersteller_host}$")
    message(FATAL_ERROR
        "OKTAQUAD_MAIL \"${OKTAQUAD_MAIL}\" is not an e-mail address of the form local@host "
        "without spaces, quotes or backslashes, for example -DOKTAQUAD_MAIL=info@example.org")
endif()
unset(_hersteller_label)
unset(_hersteller_host)
unset(_hersteller_lokal)
