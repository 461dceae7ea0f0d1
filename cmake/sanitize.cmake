# Sanitizer builds of the programs and tests.
