# Prints the number of calls of the functions whose names match `pattern` in a callgrind
# profile: awk -v pattern=REGEX -f calls.awk PROFILE. Function names are compressed in the
# profile: "fn=(12) name" names id 12 once, later lines only say "cfn=(12)".
/^c?fn=\(/ {
  line = $0
  is_call = substr(line, 1, 1) == "c"
  sub(/^c?fn=\(/, "", line)
  id = line
  sub(/\).*/, "", id)
  sub(/^[0-9]+\) ?/, "", line)
  if (line != "") names[id] = line
  if (is_call) callee = names[id]
  next
}
/^calls=/ { split(substr($0, 7), parts, " "); if (callee ~ pattern) total += parts[1] }
END { print total + 0 }
