# The maker's contact details in the About box come with the build; the window and the page
# show the same ones.
set(MUDATRON_MAKER_ADDRESS "C/ Industria, 7" CACHE STRING "Maker's street address")
set(MUDATRON_MAKER_CITY "46980 Paterna" CACHE STRING "Maker's postcode and city")
set(MUDATRON_MAKER_PHONE "96 000 00 00" CACHE STRING "Maker's telephone number")
set(MUDATRON_MAKER_FAX "96 000 00 01" CACHE STRING "Maker's fax number")
set(MUDATRON_MAKER_CONTACTS "Técnico / Comercial" CACHE STRING "Two contacts, separated by ' / '")
set(MUDATRON_MAKER_DETAILS "ZELMORA S.L.     ${MUDATRON_MAKER_ADDRESS}     ${MUDATRON_MAKER_CITY}     Telefono: ${MUDATRON_MAKER_PHONE}     FAX: ${MUDATRON_MAKER_FAX}     ${MUDATRON_MAKER_CONTACTS}")
