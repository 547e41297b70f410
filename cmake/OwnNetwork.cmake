# Whether a test entry can have a loopback of its own: unshare may make a network
# namespace on this machine (as root, say) and TEST_OWN_NETWORK does not say 0. Sets
# OWN_NETWORK to ON or OFF, once.
if(NOT DEFINED OWN_NETWORK)
  set(OWN_NETWORK OFF)
  if(NOT "$ENV{TEST_OWN_NETWORK}" STREQUAL "0")
    execute_process(COMMAND unshare -n sh -c "ip link set lo up"
                    RESULT_VARIABLE own_network_rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 10)
    if(own_network_rc EQUAL 0)
      set(OWN_NETWORK ON)
    endif()
  endif()
endif()
