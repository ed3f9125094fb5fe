# Firmware updates: the key that the board trusts, the flash driver, and a sample capsule that is one
# version ahead of this build.

set(KESTO_UPDATE_KEY ${CMAKE_BINARY_DIR}/update_key.json CACHE FILEPATH
  "The private key that signs capsules. A new one is made if the file does not exist.")

set(modulus ${KESTO_FIRMWARE_DIR}/update_key.bin)
add_custom_command(
  OUTPUT ${modulus}
  COMMAND ${KESTO_PYTHON} kesto_build.signing ${KESTO_UPDATE_KEY} ${modulus}
  DEPENDS ${KESTO_TOOLS}/signing.py
  COMMENT "Making the update key"
  VERBATIM)
kesto_volume_file(UpdateKey B61E5C0D-72A9-4F38-9D14-C83E0A7F52B6 raw=${modulus})

kesto_sources(sources board/flash_driver)
kesto_image(KestoFlash SOURCES ${sources} LIBRARIES board_firmware)

set(inputs ${KESTO_FIRMWARE_DIR}/KestoFlash.efi ${KESTO_FIRMWARE_DIR}/KestoSetup.fv)
add_custom_command(
  OUTPUT ${KESTO_FIRMWARE_DIR}/sample.CAP
  COMMAND ${KESTO_PYTHON} kesto_build.capsule ${KESTO_UPDATE_KEY} ${inputs}
    ${KESTO_FIRMWARE_DIR}/sample.CAP
  DEPENDS ${inputs} ${KESTO_TOOLS}/capsule.py
  COMMENT "Making sample.CAP"
  VERBATIM)
add_custom_target(sample_capsule DEPENDS ${KESTO_FIRMWARE_DIR}/sample.CAP)
add_dependencies(sample_capsule volume KestoFlash)
add_dependencies(firmware sample_capsule)
