C     SUM
      SUBROUTINE SUM(N,S)
      INTEGER N, I
      REAL S
      S = 0.0
      DO 10 I = 1, N
         S = S + I
   10 CONTINUE
      RETURN
      END
