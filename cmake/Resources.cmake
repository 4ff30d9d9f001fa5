# Embedded resources: compiled into the executable as constant arrays (filled in by the assets work).
set(KESTRUNE_RESOURCE_SRC "")
