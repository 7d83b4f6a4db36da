file(REMOVE_RECURSE
  "libqv_engine_math.a"
)
