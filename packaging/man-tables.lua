-- pandoc's man writer makes a table with relative column widths 70 en wide,
-- and tbl puts 3 en between columns: on the 80-column terminal man pages are
-- checked on (71 en beside the indent) that is wider than the line, and groff
-- warns. Shrink such widths to fit.
local line = 70

function Table(t)
  local n = #t.colspecs
  local sum = 0
  for _, column in ipairs(t.colspecs) do
    if type(column[2]) ~= 'number' then
      return nil
    end
    sum = sum + column[2]
  end
  local fit = (line - 3 * (n - 1)) / 70
  if sum <= fit then
    return nil
  end
  for _, column in ipairs(t.colspecs) do
    column[2] = column[2] * fit / sum
  end
  return t
end
