      PROGRAM P
      INTEGER N
      PARAMETER (N = 10)
      REAL X(N)
      X(1) = N
      END
