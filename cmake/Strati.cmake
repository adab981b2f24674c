# The program's libraries in layers. A library may link only libraries of a
# lower layer; the libraries without widgets (the cores) never link Qt Widgets.
# Configuring fails on a link that goes up or sideways, naming it, and on a
# library that has no layer yet: give a new library its layer here.
# docs/ARCHITECTURE.md explains the layers.
set(LUMA_STRATI
    # The program's core: connection, messages, settings of the installation.
    luma_app_core 0
    # RTF read and written, for notes and letters.
    luma_rtf 0
    # A filter's conditions as bound SQL.
    luma_filtro 0
    # The journal of changes to send.
    luma_giornale 1
    # The widgets every screen shares (the message box door, colours, menus).
    luma_app_ui 1
    # The rules of each subsystem, without widgets.
    luma_access_core 2
    luma_registry_core 2
    luma_screens_core 2
    luma_printing_core 2
    luma_statistiche 2
    luma_schema 3
    luma_settings_core 3
    luma_tables_core 3
    luma_elenchi 3
    luma_etichette 4
    luma_moduli 4
    luma_exchange_core 4
    luma_giornalini 5
    # Windows and dialogs.
    luma_access_ui 6
    luma_editor 6
    luma_schema_ui 6
    luma_statistiche_ui 6
    luma_screens 7
    luma_access_screens 8
    luma_settings_ui 8
    luma_printing_ui 8
    luma_exchange_ui 9
    luma_tables_ui 9
    luma_registry_ui 9
    luma_giornalini_ui 10
    # The program's composition root and the command line.
    luma_main 11
    luma_cli 11)

# Libraries below this layer have no widgets, luma_app_ui apart.
set(LUMA_PRIMO_STRATO_FINESTRE 6)

function(luma_verifica_strati)
    set(coppie ${LUMA_STRATI})
    while(coppie)
        list(POP_FRONT coppie nome strato)
        set(strato_${nome} ${strato})
        list(APPEND nomi ${nome})
    endwhile()
    set(cartelle "${PROJECT_SOURCE_DIR}/src")
    set(tutte "")
    while(cartelle)
        list(POP_FRONT cartelle cartella)
        get_property(obiettivi DIRECTORY "${cartella}" PROPERTY BUILDSYSTEM_TARGETS)
        get_property(sotto DIRECTORY "${cartella}" PROPERTY SUBDIRECTORIES)
        list(APPEND tutte ${obiettivi})
        list(APPEND cartelle ${sotto})
    endwhile()
    set(errori "")
    foreach(libreria IN LISTS tutte)
        get_target_property(tipo ${libreria} TYPE)
        if(NOT tipo STREQUAL "STATIC_LIBRARY" OR NOT libreria MATCHES "^luma_")
            continue()
        endif()
        if(NOT DEFINED strato_${libreria})
            string(APPEND errori "\n  ${libreria} has no layer: add it to cmake/Strati.cmake")
            continue()
        endif()
        get_target_property(collegate ${libreria} LINK_LIBRARIES)
        if(NOT collegate)
            continue()
        endif()
        foreach(collegata IN LISTS collegate)
            if(collegata STREQUAL "Qt6::Widgets" AND strato_${libreria} LESS LUMA_PRIMO_STRATO_FINESTRE
               AND NOT libreria STREQUAL "luma_app_ui")
                string(APPEND errori "\n  ${libreria} (layer ${strato_${libreria}}, no widgets) links Qt6::Widgets")
            endif()
            if(NOT DEFINED strato_${collegata})
                continue()
            endif()
            if(NOT strato_${collegata} LESS strato_${libreria})
                string(APPEND errori "\n  ${libreria} (layer ${strato_${libreria}}) links ${collegata} "
                                     "(layer ${strato_${collegata}})")
            endif()
        endforeach()
    endforeach()
    if(errori)
        message(FATAL_ERROR "Libraries linked against the layering of cmake/Strati.cmake:${errori}")
    endif()
endfunction()
